// Enumerations shared by the 2D and 3D physics components. Member values follow the scene
// data's integer encoding, so a scene may name a member or give its number.
#pragma once

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: a continuous force over the next simulation step. Impulse: a change of momentum now.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// 3D pushes. Force and Acceleration act over one fixed step; Impulse and VelocityChange at once.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

}  // namespace engine

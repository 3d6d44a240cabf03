// SharedLibrary: a system library opened when a feature first needs it. Heavy libraries that most
// runs never use (the HTTP stack with its TLS and directory libraries, the sound mixer with its
// codecs) cost start-up time and memory for every library they pull in; opened on demand, they
// cost nothing until a request goes out or a sound device opens.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Opens `soname` (for example "libcurl.so.4"); null, with `error` naming the library and what
  // the loader said, when it cannot be opened.
  static std::unique_ptr<SharedLibrary> open(const std::string& soname, std::string& error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Sets `fn` to the function `name`; false, with `error` naming it, when the library lacks it.
  template <class F>
  bool bind(F*& fn, const char* name, std::string& error) const {
    fn = reinterpret_cast<F*>(address(name));
    if (!fn) error = soname_ + " has no function " + name;
    return fn != nullptr;
  }
  const std::string& soname() const { return soname_; }

 private:
  SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
  void* address(const char* name) const;

  void* handle_;
  std::string soname_;
};

// A library's functions as a table `Api` of pointers, opened once for the whole process and never
// closed (libraries such as libcurl's TLS stack register exit handlers that must still find their
// code when the process ends). `bind_all(library, api, error)` binds every pointer; when the
// library or one of its functions is missing, `error` says so and every pointer is null.
template <class Api>
struct ProcessLibrary {
  Api api{};
  std::string error;
  bool ready() const { return error.empty(); }
};

template <class Api, class BindAll>
const ProcessLibrary<Api>* open_process_library(const std::string& soname, BindAll bind_all) {
  auto* loaded = new ProcessLibrary<Api>;
  std::unique_ptr<SharedLibrary> library = SharedLibrary::open(soname, loaded->error);
  if (library && bind_all(*library, loaded->api, loaded->error))
    library.release();  // kept for the process: see above
  else
    loaded->api = Api{};
  return loaded;
}

}  // namespace engine

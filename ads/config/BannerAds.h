// BannerAds: what the ad manager needs of the network adapter that owns the banner. The AdMob
// adapter implements it and plugs itself into the manager; a scene opened without the adapter
// has no banner, and the manager's banner operations then have nothing to ask.
#pragma once

class BannerAds {
 public:
  virtual ~BannerAds() = default;
  virtual bool has_banner() const = 0;
  virtual void RequestBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestoryBanner() = 0;
};

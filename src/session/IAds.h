#pragma once

// What the session needs of the ads.
class IAds {
public:
    virtual ~IAds() = default;
    // Shows an interstitial when one is ready; true when it was shown.
    virtual bool ShowInterstitial(bool video) = 0;
    // A rewarded video is loaded and can be shown now.
    virtual bool HasRewardedVideo() = 0;
    // Offers the rewarded video; the ads report the reward themselves.
    virtual void ShowRewardBasedVideo() = 0;
};

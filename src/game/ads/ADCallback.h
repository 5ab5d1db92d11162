// The receiver of one rewarded video's four events, for callers that want all
// of them instead of a reward action and a failure action.
#pragma once

namespace pe {

class ADCallback {
  public:
    virtual ~ADCallback() = default;
    /// The video was watched to the end; `i` is the index given with the request.
    virtual void onVideoComplete(int i) = 0;
    /// No video could be shown.
    virtual void onVideoFailed(int i) = 0;
    /// The video was closed before its end.
    virtual void onVideoClose(int i) = 0;
    /// The video started.
    virtual void onVideoShow(int i) = 0;
};

/// The build's market: `EN` overseas; `CN` and `APP` domestic.
enum class gnhw { EN = 0, CN = 1, APP = 2 };

}  // namespace pe

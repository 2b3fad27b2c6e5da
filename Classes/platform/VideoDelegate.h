#pragma once

// A screen that offers a rewarded video.
class VideoDelegate {
public:
    virtual ~VideoDelegate() = default;
    virtual void onVideoStarted() {}
    virtual void onVideoFinished() {}
    virtual void onVideoCached() {}
    virtual void onVideoCanceled() {}
};

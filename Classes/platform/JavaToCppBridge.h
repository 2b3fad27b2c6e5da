#pragma once

#include <string>

#include "engine/base/Geometry.h"

// The game's calls to the app's Java side, and the Java side's reports on video adverts.
// A method that is missing or throws does nothing and gives its default.
class JavaToCppBridge {
public:
    static JavaToCppBridge* sharedInstance();

    JavaToCppBridge(const JavaToCppBridge&) = delete;
    JavaToCppBridge& operator=(const JavaToCppBridge&) = delete;

    void tryInitQuickSDK();
    void initQuickSuccesCB();
    bool requestPermissionIfNecessary();  // true when permissions are missing and have been asked for
    void hideBottomJNI();
    void joinQQGroupJNI(const std::string& groupKey);
    engine::Rect getSafeAreaJNI();  // the visible area less a cut-out at its left edge
    void perfTraceStartJNI();
    void perfTraceStopJNI();

    // ---- Video adverts ----
    void loadChuanShanJiaAD();
    void showChuanShanJiaAD();
    bool getIsADCached() const { return m_isADCached; }
    void chuanShanJiaCached();
    void chuanShanJiaStart();
    void chuanShanJiaFinished();
    void chuanShanJiaCancel();

private:
    JavaToCppBridge();

    void endAdvert(const char* notification);

    bool m_isADCached = false;
};

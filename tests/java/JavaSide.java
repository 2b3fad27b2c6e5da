// The least of an app's Java side, with faults of its own: SdkHelper cannot show adverts, and one method throws.
package org.brannoch;

class JavaToCppBridge {
    static String groupKey = "";

    static native void chuanShanJiaCached();
    static native void chuanShanJiaStart();
    static native void chuanShanJiaFinished();
    static native void chuanShanJiaCancel();

    static void joinQQGroup(String key) { groupKey = key; }
    static String describeGroupKey() { return groupKey.codePointCount(0, groupKey.length()) + ":" + groupKey; }
    static boolean requestPermissionIfNecessary() { throw new IllegalStateException("no activity"); }

    static void watchAdvert() { chuanShanJiaStart(); chuanShanJiaFinished(); }
    static void skipAdvert() { chuanShanJiaStart(); chuanShanJiaCancel(); }
}

class SdkHelper {
    static void ChuanShanJiaLoadAD() { JavaToCppBridge.chuanShanJiaCached(); }
}

class DeviceSystem {
    static String GetSafeArea() { return "36:936"; }
}

class EngineHelper {
    static String getVersionName() { return "1.25"; }
    static String getCountryName() { return null; }
    static int getNavigationBarIHeight() { return 48; }
    static boolean checkSelfPermission() { return true; }
}

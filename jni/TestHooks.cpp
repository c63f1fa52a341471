// Native hooks for the JVM bridge test (class com.tovu.quarnel.zek.BridgeTest): set the
// paths, step the game, ask for an item and read profile values and log lines.
#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "JniGameRunner.h"
#include "app/Helper.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {
// Guards logged: the hook appends on whichever thread writes the log, while nativeLogged searches
// it.
std::mutex logMutex;
std::vector<std::string> logged;

std::string toString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // GetStringUTFChars gives null when it fails, which becomes an empty string here. The text is
    // copied before the release, since the pointer is invalid afterwards.
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}
} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativeConfigure(JNIEnv* env, jclass,
                                                                            jstring assets, jstring data) {
    // Has to run before the first surface, because the runner applies its paths only when it
    // starts the application.
    JniGameRunner::getInstance().setPaths(toString(env, assets), toString(env, data));
    // Lines logged before this call are not recorded.
    eng::setLogHook([](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        logged.push_back(line);
    });
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativeStep(JNIEnv*, jclass, jint steps) {
    // Has no effect until a surface has started the application.
    JniGameRunner::getInstance().stepFrames(steps);
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativeRequest(JNIEnv*, jclass, jint item, jint a,
                                                                          jint b, jboolean pause) {
    Helper::payWithItemID(nullptr, item, a, b, pause == JNI_TRUE);
}

JNIEXPORT jint JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativeProfile(JNIEnv* env, jclass, jstring what) {
    // Names match exactly. A null or unknown name falls through to -1.
    std::string name = toString(env, what);
    if (name == "coins") return Helper::getCoinNum();
    if (name == "gems") return Helper::getGemNum();
    if (name == "frozen") return Helper::getFrozenNum();
    if (name == "killall") return Helper::getKillallNum();
    if (name == "lives") return Helper::lifedesc(0);
    return -1;
}

JNIEXPORT jboolean JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativePaused(JNIEnv*, jclass) {
    return eng::Director::getInstance()->isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_tovu_quarnel_zek_BridgeTest_nativeLogged(JNIEnv* env, jclass,
                                                                             jstring line) {
    // Converted before locking, so the mutex is held only for the search.
    std::string wanted = toString(env, line);
    std::lock_guard<std::mutex> lock(logMutex);
    // The whole line must be equal, not just a part of it. The list is not cleared between calls,
    // so a line once recorded keeps matching for the rest of the process.
    for (auto& l : logged)
        if (l == wanted) return JNI_TRUE;
    return JNI_FALSE;
}

} // extern "C"

// The native entry points the Android host calls: the library-load hook, the renderer's
// initialisation and frame calls, lifecycle, input, and the purchase answer.
#include <jni.h>

#include "JniGameRunner.h"
#include "JniHostBridge.h"
#include "app/Globals.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace {
// A function-local static is built on first use, here during JNI_OnLoad, and then stays at one
// address until the process exits. HostBridge is handed that address, so the object must not be
// shorter-lived.
JniHostBridge& bridge() {
    static JniHostBridge instance;
    return instance;
}

// Asked of the director on each event instead of being kept, so no pointer to a dispatcher is held
// between calls.
eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
} // namespace

extern "C" {

// The VM calls this once while loading the library, before the entry points below can be reached.
// The bridge gets its VM before it is registered, so a request sent through HostBridge finds it
// attached. The returned value tells the VM which JNI version the library needs, and an
// unsupported one makes the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    bridge().attachVm(vm);
    eng::HostBridge::setInstance(&bridge());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                             jint height) {
    // Arrives again whenever the surface is recreated; the runner tells a first start from a
    // recovery by whether its application exists.
    JniGameRunner::getInstance().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeRender(JNIEnv*, jobject) {
    // Advances the game as well as drawing it, so with no render calls no time passes in the game.
    JniGameRunner::getInstance().drawFrame();
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeOnPause(JNIEnv*, jobject) {
    JniGameRunner::getInstance().pause();
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeOnResume(JNIEnv*, jobject) {
    // Also restarts the frame clock, which is why the pause is not caught up on.
    JniGameRunner::getInstance().resume();
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeTouchesBegin(JNIEnv*, jobject,
                                                                                     jint id, jfloat x,
                                                                                     jfloat y) {
    // Positions arrive in surface pixels and are converted to world coordinates. The id is passed
    // on unchanged, so the moves, the end or the cancel of the same finger can be matched to this
    // begin.
    touches()->touchBegan(id, JniGameRunner::getInstance().toWorld(x, y));
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id,
                                                                                    jfloat x, jfloat y) {
    touches()->touchMoved(id, JniGameRunner::getInstance().toWorld(x, y));
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id,
                                                                                   jfloat x, jfloat y) {
    touches()->touchEnded(id, JniGameRunner::getInstance().toWorld(x, y));
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeTouchesCancel(JNIEnv*, jobject,
                                                                                      jint id, jfloat x,
                                                                                      jfloat y) {
    // Kept apart from the end call, so that an interrupted gesture need not be taken for a
    // completed one.
    touches()->touchCancelled(id, JniGameRunner::getInstance().toWorld(x, y));
}

JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_VorelundRenderer_nativeKeyBack(JNIEnv*, jobject) {
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
}

/// The host's purchase answer. It may come from any thread: it is queued and credited on
/// the game's main thread at the start of the next step.
JNIEXPORT void JNICALL Java_com_tovu_quarnel_zek_Vorelund_BuySuccess(JNIEnv* env, jobject, jint success,
                                                                     jint item, jint /*unused*/) {
    jniEnv = env;
    // Uses the instance registered in JNI_OnLoad, the same object that sends the requests.
    eng::HostBridge::getInstance()->postAnswer(success, item);
}

} // extern "C"

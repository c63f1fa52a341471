/*
 * Carries a game request to the Java activity as a chain of JNI lookups. Each failed link leaves a
 * null handle that skips the links after it, so send has a single failure exit. attachVm has to
 * come first, because without a VM there is no JNIEnv to work with. The class found on the first
 * success is cached for later requests.
 */
#include "JniHostBridge.h"

#include "engine/base/Log.h"

namespace {
/// True (and the exception cleared) when a Java exception is pending.
bool failed(JNIEnv* env) {
    // JNI allows almost no calls while an exception is pending, so it is cleared before the next
    // lookup.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
} // namespace

void JniHostBridge::attachVm(JavaVM* vm) {
    vm_ = vm;
    // FindClass on a thread attached from native code searches the system class loader, which does
    // not see application classes, hence the early lookup here.
    if (JNIEnv* env = envForThisThread()) activityClass(env);
}

JNIEnv* JniHostBridge::envForThisThread() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

jclass JniHostBridge::activityClass(JNIEnv* env) {
    if (activityClass_) return activityClass_;
    jclass local = env->FindClass(kActivityClass);
    // A failure is not cached, so the next call tries again.
    if (failed(env) || !local) return nullptr;
    // A local reference ends with the native call and belongs to one thread; the global one
    // outlives both.
    activityClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return activityClass_;
}

bool JniHostBridge::send(const eng::HostRequest& request) {
    JNIEnv* env = envForThisThread();
    jclass cls = env ? activityClass(env) : nullptr;
    jmethodID rtn = cls ? env->GetStaticMethodID(cls, "rtnActivity", "()Ljava/lang/Object;") : nullptr;
    if (env && failed(env)) rtn = nullptr;
    jobject activity = rtn ? env->CallStaticObjectMethod(cls, rtn) : nullptr;
    if (env && failed(env)) activity = nullptr;
    jmethodID bb = activity ? env->GetMethodID(cls, "bb", "(III)V") : nullptr;
    if (env && failed(env)) bb = nullptr;
    bool delivered = false;
    if (bb) {
        env->CallVoidMethod(activity, bb, jint(request.item), jint(request.a), jint(request.b));
        delivered = !failed(env);
    }
    if (activity) env->DeleteLocalRef(activity);
    if (!delivered) eng::log("jni:Erro");
    return delivered;
}

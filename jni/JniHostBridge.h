#pragma once
// The host bridge over JNI: requests call the activity's static rtnActivity and its
// instance method bb(item, a, b). Every call takes the JNIEnv of the calling thread from
// the JavaVM (attaching when needed), checks and clears Java exceptions after each lookup
// and call, and frees its local references. A failure logs "jni:Erro" and reports the
// request as undeliverable.
#include <jni.h>

#include "engine/platform/HostBridge.h"

class JniHostBridge : public eng::HostBridge {
public:
    static constexpr const char* kActivityClass = "com/tovu/quarnel/zek/Vorelund";

    /// Keeps the VM and, when the class loader can see it now, a global ref to the class.
    void attachVm(JavaVM* vm);
    JavaVM* vm() const { return vm_; }
    bool send(const eng::HostRequest& request) override;

private:
    JNIEnv* envForThisThread();
    jclass activityClass(JNIEnv* env);

    JavaVM* vm_ = nullptr;
    jclass activityClass_ = nullptr; ///< global reference
};

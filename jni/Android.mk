# NDK build of the game library for the Android host (ndk-build from the app project).
LOCAL_PATH := $(call my-dir)
ROOT := $(LOCAL_PATH)/..

include $(CLEAR_VARS)
LOCAL_MODULE := vorelund_jni
LOCAL_CPP_EXTENSION := .cpp
LOCAL_CPPFLAGS := -std=c++20 -Wall -Wextra -fexceptions -frtti
LOCAL_C_INCLUDES := $(ROOT) $(ROOT)/Classes
LOCAL_SRC_FILES := \
    $(patsubst $(LOCAL_PATH)/%,%,$(wildcard $(LOCAL_PATH)/*.cpp)) \
    $(patsubst $(LOCAL_PATH)/%,%,$(shell find $(ROOT)/Classes $(ROOT)/engine -name '*.cpp' \
        -not -path '*/audio/mixer/*'))
# Third-party libraries come from the app project's prebuilt modules.
LOCAL_STATIC_LIBRARIES := tinyxml2 png jpeg sqlite3 zlib
LOCAL_LDLIBS := -lEGL -lGLESv2 -llog -landroid
include $(BUILD_SHARED_LIBRARY)

/*
 * Passes names and bytes to a JavaScript object on the page and mirrors the music state on this
 * side. Sounds go through load, which hands over the bytes unless the page already has the name.
 * The object's presence is checked by create; the other bridge functions assume it exists. An
 * empty music_ means no music, and paused_ matters only while music_ is set.
 */
#include "engine/audio/web/WebAudio.h"

#include <emscripten.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

// The page's audio object (window.vorelundAudio) does the playing; these pass it names
// and bytes.
// clang-format off
EM_JS(int, vl_audio_available, (), { return (typeof vorelundAudio !== "undefined" && vorelundAudio.available()) ? 1 : 0; });
EM_JS(int, vl_audio_has, (const char* name), { return vorelundAudio.has(UTF8ToString(name)) ? 1 : 0; });
// The slice copies the bytes into a buffer of their own, so the page can keep them after the C++
// vector is gone.
EM_JS(void, vl_audio_load, (const char* name, const uint8_t* data, int size), {
    vorelundAudio.load(UTF8ToString(name), HEAPU8.slice(data, data + size).buffer);
});
EM_JS(void, vl_audio_play_music, (const char* name, int loop), { vorelundAudio.playMusic(UTF8ToString(name), !!loop); });
EM_JS(void, vl_audio_stop_music, (), { vorelundAudio.stopMusic(); });
EM_JS(void, vl_audio_pause_music, (), { vorelundAudio.pauseMusic(); });
EM_JS(void, vl_audio_resume_music, (), { vorelundAudio.resumeMusic(); });
EM_JS(void, vl_audio_play_effect, (const char* name), { vorelundAudio.playEffect(UTF8ToString(name)); });
EM_JS(void, vl_audio_end, (), { vorelundAudio.end(); });
// clang-format on

namespace eng {

std::unique_ptr<WebAudio> WebAudio::create() {
    if (!vl_audio_available()) {
        log("AudioEngine: this page has no Web Audio; playing silently");
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

bool WebAudio::load(const std::string& file) {
    if (vl_audio_has(file.c_str())) return true;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(file);
    // An empty result counts as a failure: playEffect then returns 0 and no music starts.
    if (bytes.empty()) return false;
    vl_audio_load(file.c_str(), bytes.data(), int(bytes.size()));
    return true;
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // Stopping first clears music_, so a file without data leaves silence instead of the old
    // piece.
    stopBackgroundMusic();
    if (!load(file)) return;
    music_ = file;
    paused_ = false;
    vl_audio_play_music(file.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
    if (music_.empty()) return;
    vl_audio_stop_music();
    music_.clear();
    paused_ = false;
}

void WebAudio::pauseBackgroundMusic() {
    // A repeated pause is dropped here, before it reaches the page.
    if (music_.empty() || paused_) return;
    paused_ = true;
    vl_audio_pause_music();
}

void WebAudio::resumeBackgroundMusic() {
    if (music_.empty() || !paused_) return;
    paused_ = false;
    vl_audio_resume_music();
}

int WebAudio::playEffect(const std::string& file) {
    if (!load(file)) return 0;
    vl_audio_play_effect(file.c_str());
    return nextEffect_++;
}

void WebAudio::preloadEffect(const std::string& file) { load(file); }

void WebAudio::end() {
    vl_audio_end();
    music_.clear();
    paused_ = false;
}

} // namespace eng

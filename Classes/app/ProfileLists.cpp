/*
 * Turns delimited profile texts into field vectors and back. The level lists get extra care on
 * reading, so that callers can index 60 levels even when the stored text is shorter.
 */
#include "app/ProfileLists.h"

#include "CsvManager/swCsvMgr.h"
#include "app/Helper.h"
#include "engine/platform/SettingsStore.h"

std::vector<std::string> ProfileLists::read(const char* key, const std::string& absentText,
                                            const char* delimiter) {
    std::string text = eng::SettingsStore::getInstance()->getString(key, absentText);
    return swCsvMgr::tokenizeStr(text, delimiter);
}

void ProfileLists::write(const char* key, const std::vector<std::string>& fields, const char* delimiter) {
    std::string text;
    // Fields are not escaped, so one containing the delimiter would be split on the next read. An
    // empty vector stores an empty text.
    for (const auto& f : fields) {
        text += f;
        text += delimiter;
    }
    eng::SettingsStore::getInstance()->setString(key, text);
}

std::string ProfileLists::defaultLevelList(bool firstUnlocked) {
    std::string text = firstUnlocked ? "1" : "0";
    // Starts at 1 because the first field is already in the text.
    for (int i = 1; i < Helper::kLevelCount; ++i) text += "|0";
    return text;
}

std::vector<std::string> ProfileLists::readLevelList(const char* key, bool firstUnlocked) {
    auto fields = read(key, defaultLevelList(firstUnlocked), "|");
    if (fields.size() < static_cast<size_t>(Helper::kLevelCount)) fields.resize(Helper::kLevelCount, "0");
    return fields;
}

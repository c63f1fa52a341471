/*
 * Reads a whole table file into memory, cuts it into lines and feeds each one to the level table.
 * getCsv empties the single table first, so the rows of an earlier call are freed even if the new
 * file can't be loaded. LoadCsv walks the bytes with readLine, which leaves each line in the
 * shared buffer, then splits it at commas and passes the fields to addRow. Problems in rows are
 * only tallied and logged once at the end.
 */
#include "CsvManager/swCsvMgr.h"

#include <cassert>

#include "CsvManager/StringHelpers.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
// One less than the size of lineBuf_, which leaves room for the terminating zero.
constexpr size_t kMaxLine = 1023;
}

swCsvMgr* swCsvMgr::getInst() {
    static swCsvMgr* instance = new swCsvMgr(); // lives for the whole process
    return instance;
}

CsvLevel* swCsvMgr::getCsv(const std::string& name, int kind) {
    if (kind != 0) {
        eng::log("swCsvMgr::getCsv unknown table kind %d for %s", kind, name.c_str());
        return nullptr;
    }
    kind_ = kind;
    level_.clear();
    LoadCsv("csv/" + name + ".csv");
    return &level_;
}

void swCsvMgr::LoadCsv(const std::string& path) {
    auto* files = eng::FileUtils::getInstance();
    std::vector<uint8_t> data;
    if (files->isFileExist(path)) data = files->getDataFromFile(path);
    if (data.empty()) {
        eng::log("swCsvMgr::LoadCsv open file failed : %s", path.c_str());
        // Lets the caller tell this case from a table without rows, since getCsv returns the table
        // either way.
        level_.fileMissing_ = true;
        return;
    }
    const char* bytes = reinterpret_cast<const char*>(data.data());
    size_t size = data.size();
    // The first two lines are read and dropped; data starts on the third, and blank lines count
    // towards the two.
    size_t pos = readLine(bytes, size, 0);
    pos = readLine(bytes, size, pos);
    // A zero byte ends the table like the end of the data. While the condition holds, readLine
    // consumes at least one byte, so the loop ends.
    while (pos < size && bytes[pos] != '\0') {
        pos = readLine(bytes, size, pos);
        if (isBlankLine(lineBuf_)) continue;
        SplitString(lineBuf_, ',', fields_);
        level_.addRow(fields_);
    }
    if (level_.shortRows() || level_.clampedCounts() || level_.duplicateRows())
        eng::log("swCsvMgr::LoadCsv %s: %d short rows, %d monster counts lowered, %d duplicate waves dropped",
                 path.c_str(), level_.shortRows(), level_.clampedCounts(), level_.duplicateRows());
}

size_t swCsvMgr::readLine(const char* data, size_t size, size_t pos) {
    assert(data);
    size_t n = 0;
    bool ended = false;
    while (pos < size && data[pos] != '\0' && n < kMaxLine) {
        char c = data[pos++];
        if (c == '\n') {
            ended = true;
            break;
        }
        lineBuf_[n++] = c;
    }
    // A piece cut at the length limit keeps the newline that follows it; left behind it
    // would read as an empty row.
    if (!ended && n == kMaxLine && pos < size && data[pos] == '\n') ++pos;
    // Removes the carriage return of a CRLF line, which would otherwise stay in the last field.
    if (n > 0 && lineBuf_[n - 1] == '\r') --n;
    lineBuf_[n] = '\0';
    return pos;
}

bool swCsvMgr::isBlankLine(const char* line) {
    for (; *line; ++line)
        if (*line != ' ' && *line != '\t') return false;
    return true;
}

std::vector<std::string> swCsvMgr::tokenizeStr(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    if (delimiter.empty()) {
        out.push_back(text);
        return out;
    }
    size_t pos = 0;
    // With the delimiter "," the text "a,,b," gives "a", "" and "b": after the last delimiter pos
    // equals the size and the loop stops.
    while (pos < text.size()) {
        size_t p = text.find(delimiter, pos);
        if (p == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, p - pos));
        pos = p + delimiter.size();
    }
    return out;
}

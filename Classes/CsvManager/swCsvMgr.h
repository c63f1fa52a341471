#pragma once
// Loads the level wave tables ("csv/<name>.csv") and owns the shared tokenizer.
#include <string>
#include <vector>

#include "CsvManager/CsvLevel.h"

class swCsvMgr {
public:
    /// The single manager, created on the first call.
    static swCsvMgr* getInst();

    /// kind 0: empties the level table and loads "csv/" + name + ".csv" into it. The
    /// table stays valid until the next call. Other kinds load nothing and give null.
    CsvLevel* getCsv(const std::string& name, int kind);

    /// Pieces of `text` between occurrences of `delimiter`: empty text gives none, a
    /// trailing delimiter adds no piece, adjacent ones give an empty piece. An empty
    /// delimiter gives the whole text as one piece.
    static std::vector<std::string> tokenizeStr(const std::string& text, const std::string& delimiter);

private:
    swCsvMgr() = default;
    void LoadCsv(const std::string& path);
    /// Copies the next line of data[pos, size) into lineBuf_; returns the new position.
    size_t readLine(const char* data, size_t size, size_t pos);
    static bool isBlankLine(const char* line);

    int kind_ = 0;
    CsvLevel level_;
    char lineBuf_[1024] = {};
    std::vector<std::string> fields_;
};

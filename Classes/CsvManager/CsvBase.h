#pragma once
// Common base of the loaded CSV tables; it carries no operations.
class CsvBase {
public:
    virtual ~CsvBase() = default;
};

#pragma once
// The wall tab of the store: wall level 0-3 under "DEF", task counter "T1".
#include "store/StoreUpgrade.h"

class StoreDefence : public StoreUpgrade {
public:
    static eng::RefPtr<StoreDefence> create();
    static const Traits kTraits;
    const char* typeName() const override { return "StoreDefence"; }

protected:
    int readLevel() const override;
    void writeLevel(int level) override;
    void addPicture(eng::Node* panel, int level, eng::Vec2 pos, int baseTag) override;
    std::vector<int> pictureTags(int baseTag) const override { return {baseTag}; }

private:
    StoreDefence() : StoreUpgrade(kTraits) {}
    ENG_ALLOW_CREATE
};

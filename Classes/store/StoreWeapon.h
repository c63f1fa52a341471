#pragma once
// The weapon (fort) tab of the store: fort level 0-3 under "WEPN", task counter "T0".
#include "store/StoreUpgrade.h"

class StoreWeapon : public StoreUpgrade {
public:
    static eng::RefPtr<StoreWeapon> create();
    static const Traits kTraits;
    const char* typeName() const override { return "StoreWeapon"; }

protected:
    int readLevel() const override;
    void writeLevel(int level) override;
    void addPicture(eng::Node* panel, int level, eng::Vec2 pos, int baseTag) override;
    std::vector<int> pictureTags(int baseTag) const override { return {baseTag, baseTag + 1, baseTag + 2}; }

private:
    StoreWeapon() : StoreUpgrade(kTraits) {}
    ENG_ALLOW_CREATE
};

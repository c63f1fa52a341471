// The fruit tab's upgrade: paying, counting the task, writing the fruit string and
// turning the carousel fruit into its next grade.
#include <algorithm>
#include <string>
#include <vector>

#include "CsvManager/swCsvMgr.h"
#include "app/BattleTutorialLink.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "app/ProfileLists.h"
#include "data/FruitStats.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/SettingsStore.h"
#include "store/StoreBelow.h"
#include "store/StoreFruits.h"
#include "units/Fruit.h"

namespace {
bool hasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }
} // namespace

void StoreFruits::updateTypeOrLevel(eng::Ref* /*sender*/) {
    // Over the first battle the press first ends the store lesson's pointer.
    if (whichScene == 2) {
        if (auto* battle = BattleTutorialLink::live()) battle->endStoreLesson();
    }
    Helper::playEffect(effect_click);
    Fruit* fruit = fruitAt(selected_);
    if (!fruit || !isSlotAvailable(selected_)) return;
    const int type = fruit->type, level = fruit->levelData.level;
    const bool stageUp = level == 2;
    if (stageUp && type % 4 == 3) return; // at its maximum (the button is hidden)
    const int price = stageUp ? FruitStats::price(type + 1, 0) : FruitStats::price(type, level + 1);
    eng::SettingsStore::Batch whole; // a crash keeps the money, the count and the fruit together
    if (!pay(stageUp, price)) return;

    const bool tasksDone = Helper::storeTaskData("T2", 1);
    if (stageUp) {
        StoreBelow::refreshGems(tasksDone);
    } else {
        StoreBelow::refreshCoins(tasksDone);
    }
    writeUpgrade(selected_, stageUp);
    if (stageUp) playLevelUpParticle(fruit);
    becomeNext(fruit, stageUp);
    updateFruitInfo(selected_, true);
}

// Short of money, the matching pack is offered; the player presses again after buying.
bool StoreFruits::pay(bool stageUp, int price) {
    const int held = stageUp ? Helper::getGemNum() : Helper::getCoinNum();
    if (held < price) {
        Helper::payWithItemID(this, stageUp ? '6' : '5', 0, 0, false);
        return false;
    }
    Helper::playEffect(effect_fruitup);
    if (stageUp) {
        Helper::gemNumDesc(-price);
    } else {
        Helper::coinNumDesc(-price);
    }
    return true;
}

void StoreFruits::writeUpgrade(int slot, bool stageUp) {
    slot = std::clamp(slot, 0, kSlots - 1);
    const char* key = slot == 0 ? FruitKeys::kBasic : FruitKeys::kOthers;
    const char* absent = slot == 0 ? FruitKeys::kBasicAbsent : FruitKeys::kOthersAbsent;
    const size_t index = slot == 0 ? 0 : size_t(slot - 1);
    auto entries = ProfileLists::read(key, absent, ",");
    // A text with too few entries gets its kinds' defaults, as the reader assumed.
    const auto defaults = swCsvMgr::tokenizeStr(absent, ",");
    for (size_t i = entries.size(); i <= index; ++i) entries.push_back(defaults[i]);

    const FruitGrade grade = Helper::getFruitGrade(slot);
    auto tokens = swCsvMgr::tokenizeStr(entries[index], "|");
    std::string typeToken = tokens.empty() ? "" : tokens[0];
    std::string levelToken;
    if (stageUp) {
        typeToken = Helper::integerToString(grade.type + 1);
        levelToken = "0";
    } else {
        // The stored type token stays as it is, leading blanks included.
        if (!hasDigit(typeToken)) typeToken = Helper::integerToString(grade.type);
        levelToken = Helper::integerToString(grade.level + 1);
    }
    entries[index] = typeToken + "|" + levelToken;
    ProfileLists::write(key, entries, ",");
}

void StoreFruits::playLevelUpParticle(Fruit* fruit) {
    auto particle = eng::ParticleSystem::create("lizixiaoguo/levelup.plist");
    if (!particle || !fruit->getParent()) return;
    particle->setPosition(fruit->getParent()->convertToWorldSpace(fruit->getPosition()));
    particle->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, 2);
}

// All fruits of a kind share one skeleton and one collision image; the new grade only
// brings its stat record and its idle animation (started by the panel).
void StoreFruits::becomeNext(Fruit* fruit, bool stageUp) {
    const int type = stageUp ? fruit->type + 1 : fruit->type;
    const int level = stageUp ? 0 : fruit->levelData.level + 1;
    FruitStats::set_f_level_data(&fruit->levelData, type, level);
    fruit->type = type;
    if (!stageUp) return;
    if (type == 2) fruit->setPositionX(fruit->getPositionX() - 5 * scaleNumber);
    if (type == 15 || type == 19) fruit->setPositionY(fruit->getPositionY() + 20 * scaleNumber);
}

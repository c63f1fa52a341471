#pragma once
// The live battle as the shared spotlight and the store see it. The battle scene installs
// itself while it exists; without one the spotlight takes its neutral path.

class BattleTutorialLink {
public:
    virtual ~BattleTutorialLink() = default;
    virtual int tutorialLevelIndex() const = 0; ///< the battle's level index
    virtual int tutorialStep() const = 0;
    virtual void setTutorialStep(int step) = 0;
    virtual void playTutorial() = 0;
    virtual void showToturialHand() = 0;
    /// The store's fruit tab has entered over the battle: the store lesson's last step,
    /// once.
    virtual void storeLessonOnFruitTab() {}
    /// The fruit store's upgrade button was pressed: ends that step when it is on show.
    virtual void endStoreLesson() {}

    static BattleTutorialLink* live();
    static void setLive(BattleTutorialLink* link);
};

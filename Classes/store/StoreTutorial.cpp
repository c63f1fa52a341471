#include "store/StoreTutorial.h"

// HOOK: the store lesson of the tutorial battle (opened over level index 0 before
// "TOTURIALSTOREOVER" is set: tutorial step 6 and, on the press, the end of that step)
// belongs to the battle tutorial and is filled in here.
void StoreTutorial::fruitTabEntered() {}

void StoreTutorial::upgradePressed() {}

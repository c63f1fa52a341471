/*
 * Forwards a purchase request to PurchaseBridge, leaving the layer argument unused.
 */
#include "app/Helper.h"
#include "app/PurchaseBridge.h"

void Helper::payWithItemID(eng::Node* /*layer*/, int item, int a, int b, bool pauseDirector) {
    PurchaseBridge::getInstance().request(item, a, b, pauseDirector);
}

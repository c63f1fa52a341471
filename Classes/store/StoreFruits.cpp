#include "store/StoreFruits.h"

// PLACEHOLDER: nothing is built yet (see the header).
eng::RefPtr<StoreFruits> StoreFruits::create() { return eng::createWithInit<StoreFruits>(); }

// Puts one fixed amount, in the number form the player chose, into the interface text on its
// object (a quest's reward, for one).
#pragma once

#include "engine/core/component.hpp"
#include "foundation/decimal.hpp"

namespace hailstone {

class NumberText : public Component {
public:
    Decimal amount;

    // Shows the amount in the form of now; called when the amount is set and again whenever the
    // player picks another number form or language.
    void Show();
};

} // namespace hailstone

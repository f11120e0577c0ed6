#include "foundation/decimal.hpp"

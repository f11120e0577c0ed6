#include "engine/collider.hpp"

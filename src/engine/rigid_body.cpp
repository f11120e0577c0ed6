#include "engine/rigid_body.hpp"

// Exact decimal numbers for money and hit points.
#pragma once

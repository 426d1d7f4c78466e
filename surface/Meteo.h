// The weather (least form until the surface world is built).
#pragma once

// The 50 ms step of the weather.
void UpdateMeteo(int ms);

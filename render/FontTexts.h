// The timed texts of the global fonts (least form until the fonts are built).
#pragma once

// Every one of the 20 global fonts has its texts deactivated.
void DesactiveTextesPolices();

// What the 3D layer asks of the anthill places, answered by the places: installed
// once by the program's start-up.
#pragma once

void InstallAnthillPlaceServices();

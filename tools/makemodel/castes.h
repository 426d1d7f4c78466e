// The anthill's home castes of the sample game and the queen's transformation.
#pragma once

// A model pack of home castes, from a description, one statement a line ('#' starts
// a comment):
//   race <race index>
//   caste <model name> <class index> <kind> <r> <g> <b> <length>
// with kind one of princess, gourd, nurse, greenfly, burst, doorkeeper, punchingball.
// A princess carries two wings; a gourd's abdomen is a big round pot and a nurse's a
// smaller one, both the node "gour_abd" that the game scales; a greenfly is short and
// round; a burst soldier's abdomen is the node "Soldexabd" that the game swells; a
// doorkeeper has a wide head and a punching ball a round body. Each model walks (0),
// stands (1), dies (2) and strikes (3).
// Returns the program's exit status.
int MakeCastePack(const char* descriptionPath, const char* packPath);

// One stage of the transformation of a princess into a queen ("XformA30", "XformB18",
// "XformC30"): a cocoon that closes, swells and opens on the new queen, with its
// animation of 30, 18 or 30 frames.
int MakeTransformation(const char* stage, const char* modelPath, const char* animationPath);

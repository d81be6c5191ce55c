// The kinds of picture in the sample file. Each draws a whole picture and
// sets its five custom colours; the random source varies the details.
#pragma once

#include "tools/qrb/sample/picture_canvas.h"
#include "tools/qrb/sample/scene_random.h"

namespace qrb::sample {

void DrawCountryside(PictureCanvas& canvas, SceneRandom& random);
void DrawSunsetSea(PictureCanvas& canvas, SceneRandom& random);
void DrawNightCity(PictureCanvas& canvas, SceneRandom& random);
void DrawMountainLake(PictureCanvas& canvas, SceneRandom& random);
void DrawPortrait(PictureCanvas& canvas, SceneRandom& random);
void DrawSpace(PictureCanvas& canvas, SceneRandom& random);
void DrawPattern(PictureCanvas& canvas, SceneRandom& random);
void DrawGarden(PictureCanvas& canvas, SceneRandom& random);
void DrawDesert(PictureCanvas& canvas, SceneRandom& random);
void DrawUnderwater(PictureCanvas& canvas, SceneRandom& random);
void DrawWinter(PictureCanvas& canvas, SceneRandom& random);

// The viewer's explosion sprite: a fireball on colour 0, which the sprite
// drawing leaves transparent.
void DrawFireball(PictureCanvas& canvas, SceneRandom& random);

}  // namespace qrb::sample

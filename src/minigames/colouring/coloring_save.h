#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

namespace engine {
class Transform;
}

namespace game {

// Saves a finished colouring page as two PNGs in the persistent data folder,
// Drawings/Image<n>.png (daylight) and Drawings/Image<n>_blackLight.png, each at 18 % of the
// drawing area's pixel size, through the save camera (on the same object), which frames the whole
// area and sees only the regions; it is aimed when a picture opens and renders only when an image
// is taken.
//
// SaveDrawing writes the image of the current light at once and switches the light; OnPostRender
// (after the frame's render) writes the other image, switches the light back, logs the time taken
// and returns to the house. The painting is announced to the house (World::newPainting) only when
// both files were written; a failed write logs an error line naming the file.
class ColoringSave : public engine::Component {
public:
    engine::Handle<engine::Camera> cam;
    bool shouldRender = false;
    int width = 0, height = 0;
    engine::Handle<engine::Transform> drawCanvas;
    float renderTime = 0;
    float multipler = 0.18f;

    void CameraSetup(int imageWidth, int imageHeight);
    // Captures the current light's image and writes it; false (and an error line) on failure.
    // The first image of a pair leaves the folder flush to the second (one flush for both).
    bool ConvertToImage(bool syncFolder = true);
    void SaveDrawing(int pictureIndex);
    void OnPostRender() override;

    static std::string ImagePath(int pictureIndex, bool blackLight);

private:
    std::unique_ptr<engine::RenderTexture> target_;
    int pictureIndex_ = 0;
    bool firstWritten_ = false;
};

}  // namespace game

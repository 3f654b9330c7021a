#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
// SaveDrawing renders the image of the current light at once, hands its pixels to a worker thread
// that encodes and writes it (in line in repeatable runs), and switches the light; OnPostRender
// (after the frame's render) renders, encodes and writes the other image while the first may still
// be written, waits for the first, flushes the folder once, switches the light back, logs the time
// taken and returns to the house. The painting is announced to the house (World::newPainting)
// only when both files were written; a failed write logs an error line naming the file. The worker
// gets only its own pixels and path, never a game object; OnDestroy (and the destructor) wait for
// it, so leaving mid-save keeps the first file.
class ColoringSave : public engine::Component {
public:
    ~ColoringSave() override;

    engine::Handle<engine::Camera> cam;
    bool shouldRender = false;
    int width = 0, height = 0;
    engine::Handle<engine::Transform> drawCanvas;
    float renderTime = 0;
    float multipler = 0.18f;
    // How long the last EndPair waited for the first image's worker, in seconds (benchmarks).
    double lastWaitSeconds = 0;

    void CameraSetup(int imageWidth, int imageHeight);
    // Captures the current light's image and writes it, folder flushed; false (and an error line)
    // on failure.
    bool ConvertToImage();
    // The two halves of a pair (SaveDrawing and OnPostRender use them; benchmarks call them with
    // the light switched between). BeginPair captures the current light's image here and writes it
    // on the worker; EndPair captures and writes the other light's image here, waits for the first
    // and flushes the folder: true when both were written, each failure logged in the order taken.
    void BeginPair(int pictureIndex);
    bool EndPair();
    void SaveDrawing(int pictureIndex);
    void OnPostRender() override;
    void OnDestroy() override;

    static std::string ImagePath(int pictureIndex, bool blackLight);

private:
    // One image's pixels (top row first) and where they go; owned by whoever writes them.
    struct Capture {
        std::string path;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;  // set when nothing could be captured
    };
    struct Written {
        std::string path;
        bool ok = false;
        std::vector<std::string> errors;  // the failure's lines, logged on the main thread
    };
    struct Job;
    Capture CaptureImage();
    static Written Write(Capture capture);
    static void LogFailure(const Written& w);
    // Waits for the first image (if one is on its way) and takes its result.
    Written TakeFirst();

    std::unique_ptr<engine::RenderTexture> target_;
    int pictureIndex_ = 0;
    std::shared_ptr<Job> job_;  // the first image of a pair, until taken
    std::thread worker_;
};

}  // namespace game

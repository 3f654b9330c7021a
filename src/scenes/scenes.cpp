// Placeholder until the scene builders land.
namespace game {
int ScenesPlaceholder() { return 0; }
}  // namespace game

#include "ui/pictures/built_in_pictures.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class NoBuiltInPictures final : public IBuiltInPictures {
public:
    const PixmapImageList* KindPictureList(int, int) override {
        ReportServiceUnavailable("Built-in pictures");
        return nullptr;
    }
};

NoBuiltInPictures standIn;
ServiceSlot<IBuiltInPictures> slot(standIn);

} // namespace

void SetBuiltInPictures(IBuiltInPictures* pictures) {
    slot.Install(pictures);
}

IBuiltInPictures& BuiltInPictures() {
    return slot.Get();
}

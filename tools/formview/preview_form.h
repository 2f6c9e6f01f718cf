#pragma once

#include <memory>

#include "controls/form.h"
#include "objects/class_info.h"

namespace formview {

// A form whose class is made at run time (make_preview_class), which it owns. It loads
// nothing by itself: load_component fills it.
class PreviewForm : public platform::TForm {
public:
    PreviewForm(platform::TComponent* owner, std::unique_ptr<platform::ClassInfo> type)
        : TForm(owner), type_(std::move(type))
    {
    }

    const platform::ClassInfo& ClassType() const override { return *type_; }

private:
    std::unique_ptr<platform::ClassInfo> type_;
};

}  // namespace formview

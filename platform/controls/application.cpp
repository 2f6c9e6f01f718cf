/*
 * Holds the program's one application object, runs its event loop and decides what becomes of
 * exceptions from handlers. Native events enter through dispatch. An Exception is shown to the
 * user, while anything else is kept in escaped_ and rethrown by Run once the loop has ended. Forms
 * report their creation and destruction here, and losing the main form ends a running loop.
 */
#include "controls/application.h"

#include <algorithm>
#include <utility>

#include "controls/control_error.h"
#include "controls/form.h"
#include "objects/class_builder.h"
#include "resources/resource_not_found_error.h"

namespace platform {

TApplication* Application = nullptr;

const ClassInfo& TApplication::static_class()
{
    static const ClassInfo info("TApplication", &TComponent::static_class(), {}, {}, {}, {});
    return info;
}

TApplication::TApplication(const std::string& program_name)
    : TComponent(nullptr), title_(program_name)
{
    if (Application) {
        throw ControlError(AnsiString("an application object exists already"));
    }
    native_ = NativeApplication::create(program_name);
    // Set only once the native application exists, so a failed creation leaves the global null.
    Application = this;
}

TApplication::~TApplication()
{
    // The windows go while the toolkit still exists.
    while (ComponentCount() > 0) {
        delete Components(ComponentCount() - 1);
    }
    // Cleared only after the owned components are gone, since a form's destructor reports to
    // form_destroyed through this pointer.
    Application = nullptr;
}

void TApplication::Initialize()
{
    use_program_icon();
    if (on_initialize_) {
        on_initialize_();
    }
}

void TApplication::use_program_icon()
{
    try {
        native_->set_window_icon("MAINICON");
    } catch (const ResourceNotFoundError&) {
        // A program without an icon of its own shows the toolkit's.
    }
}

void TApplication::Run()
{
    // Without a main form there is nothing to wait for, so Run returns at once.
    if (!main_form_) {
        return;
    }
    running_ = true;
    main_form_->Show();
    native_->run_until([this] { return loops_must_end(); });
    running_ = false;
    if (escaped_) {
        // The exchange empties escaped_ before the throw, so a later Run does not raise the same
        // exception again.
        std::rethrow_exception(std::exchange(escaped_, nullptr));
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    native_->wake();
}

void TApplication::ShowException(const Exception* exception)
{
    AnsiString message = exception ? exception->Message : AnsiString();
    if (presenter_) {
        presenter_(title_, message);
    } else {
        native_->show_error(title_, message);
    }
}

// Call this only while an exception is being handled: the bare throw below raises it again to sort
// it by type, and with none in flight it would end the program through std::terminate.
void TApplication::HandleException(TObject*)
{
    try {
        throw;
    } catch (const Exception& exception) {
        ShowException(&exception);
    } catch (...) {
        escaped_ = std::current_exception();
        native_->wake();
    }
}

// Handlers called from native code run through here, so that what they throw does not unwind into
// that code.
void TApplication::dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            HandleException(nullptr);
        } catch (...) {
            // Showing the error failed too: let that leave Run instead.
            escaped_ = std::current_exception();
            native_->wake();
        }
    }
}

void TApplication::form_created(TForm* form)
{
    forms_.push_back(form);
}

void TApplication::form_destroyed(TForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (form == main_form_) {
        main_form_ = nullptr;
        // Outside Run, a destroyed main form only clears the pointer.
        if (running_) {
            Terminate();
        }
    }
}

}  // namespace platform

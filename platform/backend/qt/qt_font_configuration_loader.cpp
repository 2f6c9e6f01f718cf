#include "qt_font_configuration_loader.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace platform::qt {

// A failure to read the configuration is Qt's to meet and report when it asks for fonts, as
// it would have without this thread.
FontConfigurationLoader::FontConfigurationLoader()
    : thread_([this](std::stop_token stop) {
          FcInit();
          std::unique_lock lock(mutex_);
          if (!started_.wait(lock, stop, [this] { return application_started_; })) {
              return;
          }
          lock.unlock();
          QFontDatabase::families();
      })
{
}

void FontConfigurationLoader::application_started()
{
    {
        std::lock_guard lock(mutex_);
        application_started_ = true;
    }
    started_.notify_one();
}

void FontConfigurationLoader::wait()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace platform::qt

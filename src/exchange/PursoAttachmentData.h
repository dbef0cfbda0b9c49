#pragma once

#include <string>

#include "platform/MailComposer.h"

namespace purso {

// A mail attachment: the exchange file's bytes under its file name.
class PursoAttachmentData final : public AttachmentData {
public:
    PursoAttachmentData(std::string data, std::string filename)
        : data_(std::move(data)), filename_(std::move(filename)) {}

    const std::string& data() const override { return data_; }
    const std::string& filename() const override { return filename_; }

private:
    std::string data_;
    std::string filename_;
};

}  // namespace purso

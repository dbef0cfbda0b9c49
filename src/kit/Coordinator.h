#pragma once

namespace purso {

// A flow: it opens and closes screens and child flows.
class Coordinator {
public:
    virtual ~Coordinator() = default;
    virtual void start() = 0;
};

}  // namespace purso

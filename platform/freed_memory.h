#pragma once

namespace dez4 {

// Hands memory the program has freed back to the system where its allocator
// keeps it otherwise (after many large buffers were freed, such as the
// queues of pages that stopped reading). Does nothing where the allocator
// returns it by itself.
void returnFreedMemory();

}  // namespace dez4

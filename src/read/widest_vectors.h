#pragma once

// Builds a loop once for each vector width and lets the loader pick the widest the processor
// has. That needs indirect functions, which only ELF systems give, and whose choosers run before
// ThreadSanitizer is ready: elsewhere, on other processors and under that sanitizer, the loop is
// built once for the baseline.
#if defined(__ELF__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define BEATLOOM_WIDEST_VECTORS [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define BEATLOOM_WIDEST_VECTORS
#endif

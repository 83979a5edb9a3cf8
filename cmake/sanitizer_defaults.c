/* What every program of the sanitizer build starts with; an option the
   environment's ASAN_OPTIONS names still has the environment's value.

   intercept_tls_get_addr=0: the runtime's record of the thread-local blocks
   of libraries loaded with dlopen (the engine, the common library and the
   printer plug-ins each hold some) takes a block whose address lies 16
   bytes into a page for an older C library's layout and reads its size
   from the bytes before it. LeakSanitizer's tracer then scans a range from
   near address 0 and dies at exit ("Tracer caught signal 11"): every time
   for some layouts of the heap, which the process id alone changes (a test
   run in a process-id namespace of its own crashed on every run). Without
   the record the blocks are still found: the C library allocates them on
   the heap and keeps them in each thread's vector, which the leak check
   reaches from the thread's own area. */
__attribute__((visibility("default"), used)) const char* __asan_default_options(void)
{
    return "intercept_tls_get_addr=0";
}

#pragma once
// The coroutine types the routines use. The browser build's libc++ (emscripten 3.1.6) has them only in
// <experimental/coroutine>, where its compiler also looks for them; elsewhere they come from <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::Coro
#endif

' fib: naive recursive function
nfib = 27
function fib(n)
  if n < 2 then
    return n
  endif
  return fib(n - 1) + fib(n - 2)
endfunction
print fib(nfib)

functions grow$()
  s$ = "x"
  return "y"
endfunction
function fib(n)
  if n < 2 then
    return n
  endif
  return fib(n - 1) + fib(n - 2)
endfunction
s$ = ""
for i = 1 to 1100
  s$ = s$ + mid$("abc", i % 3, 1)
  if i > 5000 then
    s$ = ""
  endif
next i
s$ = s$ + s$
s$ = s$ + grow$()
s$ = s$ + {"s"}$
print len(s$), fib(8)

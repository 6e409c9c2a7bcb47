functions grow$()
  s$ = "x"
  return "y"
endfunction
function tri(k)
  iff k <= 1 then return k
  return k + tri(k - 1)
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
print len(s$), tri(8)

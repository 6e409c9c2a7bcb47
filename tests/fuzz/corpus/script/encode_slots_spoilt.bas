ó*' a test
x = 1
for i = 1 to 3
  if i = 2 then
    print "two Ã©"
  elseif i = 3 then
    print "three"
  else
    print i
  endif
next
function sq(a)
  return a * a
endfunction
sub show(dims s$, n)
  dim t
  t = sq(n)
  print s$; t
end sub
call show("n=", 4)
k = 0
while k < 3
  k = k + 1
wend
`top
k = k + 1
if k < 6 then
goto `top
end if
print k, sq(x + 2)

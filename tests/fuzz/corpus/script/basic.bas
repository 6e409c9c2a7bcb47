x = 1 + 2 * 3
print x; "a"
for i = 1 to 3 : s$ = s$ + "x" : next
if x > 2 then
 print s$
elseif x then
else
endif

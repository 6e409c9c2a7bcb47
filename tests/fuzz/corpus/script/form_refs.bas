#t = "x" : print #t$, #t[1].w, #c, #r$
#l.additem "3", "three" : print #l.itemlabel$(2), #l.selected(0)
#l.selected(1) = 1 : #b.move 1, 2, 0 : #t.hide : #t.setfocus
print #lb.displines, #t.cursor, #m.maxlength
#t.tag = 2 : print #t.tag$ : #s = 5 : print #s : #k = 3.5 : print #k$
x = #t[99] : print "no"
